/*
 * Hands Keldor's steps to the shared program frame and returns its result as exit status.
 */
#include "frame/program_main.h"
#include "msgupdate/keldor_steps.h"

int main(int argc, char** argv) {
  wp::KeldorSteps steps;
  return wp::program_main(wp::Program::kKeldor, argc, argv, steps);
}
