// The anchor of the start-up benchmark: the least a C++ program linked like ours does at start.
#include <cstdio>

int main() {
  std::puts("hello, world");
  return 0;
}
