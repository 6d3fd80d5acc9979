// The desktop program's entry.
#include "host/startup/run_application.h"

int main(int argc, char** argv) {
  return vorp::hostMain(argc, argv);
}
