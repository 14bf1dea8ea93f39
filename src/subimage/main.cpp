#include <iostream>

#include "subimage/subimage.h"

int main() { return vx::run_subimage(std::cin, std::cout); }
