// The least a print dialog does with a PPD: open it and mark its defaults.
// The panel-opening benchmark runs it beside the host as the raw baseline.
#include <cups/ppd.h>

#include <cstdio>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: raw-ppd-open PPD\n");
    return 2;
  }
  ppd_file_t* ppd = ppdOpenFile(argv[1]);
  if (!ppd) return 1;
  ppdMarkDefaults(ppd);
  ppdClose(ppd);
  return 0;
}

#pragma GCC diagnostic pop
