/*
 * Passes the command line to AppMain and returns its exit code.
 */
#include "app/AppMain.h"

int main(int argc, char **argv) { return arena::AppMain(argc, argv); }
