/*
 * Sets freeglut's options and their values aside, answers --help and --version with exit status 0,
 * and turns any slip into one line on standard error and exit status 2. The vector that
 * argumentsBesideGlut returns is what answerHelpAndVersion and fileOperand scan.
 */
#include "launch/command_line.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const partivoxVersion = PARTIVOX_VERSION;

namespace {

// The options freeglut's glutInit takes wherever they stand. Reading them
// here lets a program answer its own arguments before glutInit, which ends
// the program when there is no display.
struct GlutOption {
    const char* name;
    bool takesValue;
};
constexpr GlutOption glutOptions[] = {
    {"-display", true}, {"-geometry", true}, {"-direct", false}, {"-indirect", false},
    {"-iconic", false}, {"-gldebug", false}, {"-sync", false},
};

// The comparison is exact, so a spelling such as -display=host is not found and stays among the
// program's own arguments.
const GlutOption* findGlutOption(const char* argument) {
    for (const GlutOption& option : glutOptions)
        if (std::strcmp(argument, option.name) == 0) return &option;
    return nullptr;
}

// Help that never reached its reader (a full disk, a closed pipe) is a
// failure, not a success.
[[noreturn]] void exitAfterWriting(const char* program) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%s: cannot write to standard output\n", program);
        std::exit(2);
    }
    std::exit(0);
}

}  // namespace

// An option that takes a value skips the next word too: prog -geometry 640x480 --help gives
// {--help}. When such an option comes last, ++i passes argc and the loop simply ends.
std::vector<const char*> argumentsBesideGlut(int argc, char** argv) {
    std::vector<const char*> own;
    for (int i = 1; i < argc; ++i) {
        const GlutOption* glut = findGlutOption(argv[i]);
        if (glut == nullptr)
            own.push_back(argv[i]);
        else if (glut->takesValue)
            ++i;
    }
    return own;
}

void answerHelpAndVersion(const std::vector<const char*>& arguments, const char* program, const char* help) {
    for (const char* argument : arguments) {
        // Everything after -- is an operand, so prog -- --help treats --help as a name and goes
        // on.
        if (std::strcmp(argument, "--") == 0) return;
        if (std::strcmp(argument, "--help") == 0) {
            std::fputs(help, stdout);
            exitAfterWriting(program);
        }
        if (std::strcmp(argument, "--version") == 0) {
            std::printf("%s %s\n", program, partivoxVersion);
            exitAfterWriting(program);
        }
    }
}

bool isOption(const char* argument) {
    // Reading argument[1] is sound because argument[0] is a dash, not the terminator. A lone -
    // gives false on its '\0', -5 gives false, and -x and -- give true.
    return argument[0] == '-' && (argument[1] == '-' || std::isalpha(static_cast<unsigned char>(argument[1])));
}

void refuseOption(const char* program, const char* option) {
    std::fprintf(stderr, "%s: unknown option '%s' (%s --help lists the options)\n", program, option, program);
    std::exit(2);
}

void refuseArguments(const char* program, const char* help) {
    // Prints the help only up to its first newline: for help beginning 'usage: prog FILE\n',
    // standard error gets 'prog: usage: prog FILE'.
    std::fprintf(stderr, "%s: %.*s\n", program, static_cast<int>(std::strcspn(help, "\n")), help);
    std::exit(2);
}

const char* fileOperand(const char* program, const std::vector<const char*>& arguments, std::size_t& k) {
    const char* option = arguments[k];
    // k moves only when another argument exists; at the end name is "" and the missing-name
    // message follows.
    const char* name = k + 1 < arguments.size() ? arguments[++k] : "";
    if (*name != '\0' && !isOption(name)) return name;
    if (*name == '\0')
        std::fprintf(stderr, "%s: %s needs a file name\n", program, option);
    else
        std::fprintf(stderr, "%s: %s needs a file name, not the option '%s' (./%s names such a file)\n", program,
                     option, name, name);
    std::exit(2);
}
