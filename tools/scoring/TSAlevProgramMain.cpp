/*
 * Program entry that passes its arguments to TSAlevProgramMain and returns its exit code.
 */
#include "tools/scoring/TSAlevMain.h"

int main(int argc, char** argv)
{
    return TSAlevProgramMain(argc, argv);
}
