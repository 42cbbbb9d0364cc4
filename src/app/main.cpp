// The program: runs the client, which reads its command line and the client params file and
// opens the window.
#include "app/Program.h"

int main(int argc, char** argv) { return app::RunProgram(argc, argv); }
