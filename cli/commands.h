// Subcommands of lorvex-cli; each takes the arguments after its name.
#pragma once

int RunScanCommand(int argc, char** argv);
int RunSearchCommand(int argc, char** argv);
int RunDetectCommand(int argc, char** argv);
int RunListCommand(int argc, char** argv);
int RunExtractCommand(int argc, char** argv);
