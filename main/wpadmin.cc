/*
 * Passes the command line to wpadmin_main, whose result becomes the exit status.
 */
#include "wpadmin/wpadmin_main.h"

int main(int argc, char** argv) { return wp::admin::wpadmin_main(argc, argv); }
