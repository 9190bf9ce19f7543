#include <iostream>
#include <string>
#include <vector>

#include "TestEval.h"
#include "VyrEval.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    CombineOptions combine;
    std::string message;
    switch (ParseCombineArguments(args, combine, message)) {
        case CombineParse::Usage:
            std::cerr << "vyr-eval: " << message << "\n" << UsageText();
            return 2;
        case CombineParse::Run:
            return RunCombine(combine, std::cout, std::cerr);
        case CombineParse::NotCombine:
            break;
    }
    EvalOptions options;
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
