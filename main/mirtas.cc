/*
 * Hands Mirtas's steps to the shared program frame and returns its result as exit status.
 */
#include "frame/program_main.h"
#include "hdrupdate/mirtas_steps.h"

int main(int argc, char** argv) {
  wp::MirtasSteps steps;
  return wp::program_main(wp::Program::kMirtas, argc, argv, steps);
}
