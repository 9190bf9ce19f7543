#include <iostream>
#include <string>
#include <vector>

#include "VyrEval.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    EvalOptions options;
    std::string message;
    switch (ParseArguments(args, options, message)) {
        case ParseOutcome::Help:
            std::cout << UsageText();
            return 0;
        case ParseOutcome::Usage:
            std::cerr << "vyr-eval: " << message << "\n" << UsageText();
            return 2;
        case ParseOutcome::Run:
            break;
    }
    const int status = RunVyrEval(options, std::cout, std::cerr);
    std::cout.flush();
    return std::cout ? status : 1;
}
