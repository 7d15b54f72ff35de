/*
 * Hands the command line to RunProgram, whose result becomes the exit code.
 */
#include "app/ui/Program.h"

int main(int argc, char** argv)
{
    return tavlo::RunProgram(argc, argv);
}
