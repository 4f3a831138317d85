#pragma once
// Reads the channel label file `fileName` into `labels`, comparing section
// names with `addressText`. Only a regular file is read (a directory, a FIFO
// or a device is treated as missing, so start-up never blocks on one); it is
// read in text mode (a CR before an LF is dropped) and in chunks. Whatever
// cannot be opened or read leaves the labels as they are; nothing is reported.
#include <optional>
#include <string>

#include "model/ChannelLabels.h"
#include "model/LabelFileReader.h"

// The interlocks of a label file and the EXCLUDE lines that are not in
// force because they are broken.
struct LabelFileInterlocks {
    Interlocks groups;
    std::vector<InterlockProblem> problems;
};

LabelFileInterlocks ReadLabelFile(const std::string& fileName, const std::string& addressText,
                                  ChannelLabelTable& labels);

// The file to read for a label file name given on the command line: the
// name as given, or its lower-cased form (A-Z only) when only that exists,
// so a command line written for a program that lower-cased all its
// arguments still finds its labels.
std::string LabelFileToRead(const std::string& given);

// Why ReadLabelFile would read nothing of `fileName` ("No such file or
// directory", "a directory, not a regular file", ...), or nothing when it
// can read the file.
std::optional<std::string> LabelFileProblem(const std::string& fileName);
