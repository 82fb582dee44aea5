/*
 * Program entry that passes its arguments to TSLevProgramMain and returns its exit code.
 */
#include "tools/leveler/TSLevHlavni.h"

int main(int argc, char** argv)
{
    return TSLevProgramMain(argc, argv);
}
