// A program for the tests of DosExecPgm: writes its argument count, its arguments and its
// working directory, one per line, into the file named by TN_ARGDUMP_OUT.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
  const char* out = std::getenv("TN_ARGDUMP_OUT");
  if (!out) return 2;
  std::FILE* f = std::fopen(out, "w");
  if (!f) return 3;
  std::fprintf(f, "%d\n", argc);
  for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd)) std::fprintf(f, "%s\n", cwd);
  std::fclose(f);
  return 0;
}
