#pragma once
// The editor's command line: [DELAY] [--fast] [--samples] [--recover]
// [--tiles SET.SPR] [--objects SET.SPR] [--types FILE.TYP] [MAP.ZMP].
#include <string>
#include <vector>

struct CommandLine {
    std::string delay;  // the delay's text; empty when none was given
    std::string tiles, objects, types, map;
    bool fast = false;     // skip the deliberate waits
    bool samples = false;  // the sample tile and object sets beside the data file
    bool recover = false;  // open the newest work kept on an exit
    std::string problem;   // why the line cannot be read; empty when it can
    bool opens_files() const {
        return samples || recover || !tiles.empty() || !objects.empty() || !types.empty() || !map.empty();
    }
};

// The first argument that is no option is the delay unless it holds a "." or
// a "/" (then it names the map, as a second argument that is no option always does).
// Options take their value as the next argument or after "=".
CommandLine read_command_line(const std::vector<std::string>& arguments);
