// kestrova-host: how a person runs the add-ons here (see Runner.h and README.md).
#include <iostream>
#include <string>
#include <vector>

#include "Runner.h"

int main(int argc, char** argv) {
    return runner::runHost(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
