/*
 * Hands the command line to app_main and returns its result as the exit code.
 */
#include "app/shell/app_main.h"

int main(int argc, char** argv) { return bw::app_main(argc, argv); }
