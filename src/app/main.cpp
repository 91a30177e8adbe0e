/*
 * Hands the command line to runKalmora and exits with its returned status.
 */
#include "app/main_loop.h"

int main(int argc, char** argv) {
    return runKalmora(argc, argv);
}
