#include <cstdio>
int main() { std::puts("lorvex-cli"); return 0; }
