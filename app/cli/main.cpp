#include <cstdio>

int main() {
  std::puts("fernlow-cli: no commands yet");
  return 0;
}
