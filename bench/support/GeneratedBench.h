#pragma once
// Bench files of any size for the benchmarks: register devices and message
// instruments that are not the card, alternately, and one R7316 over
// GPIB-VXI last, so discovery probes every resource before it finds it.
#include <fstream>
#include <string>

// Writes a bench of `resources` resources (the card included) to `path`;
// false when the file cannot be written.
inline bool WriteGeneratedBench(const std::string& path, int resources)
{
    std::ofstream out(path);
    out << "# " << resources << " resources, the R7316 last\nresources:\n";
    int vxi = 0;
    int gpib = 0;
    for (int i = 0; i + 1 < resources; ++i) {
        if (i % 2 == 0) {
            // Logical addresses 1-255 on VXI boards 0, 1, ...
            out << "  - {resource: VXI" << vxi / 255 << "::" << vxi % 255 + 1 << "::INSTR, type: vxi-device}\n";
            ++vxi;
        } else {
            // Primary addresses 1-30 on GPIB boards 0, 1, ...
            out << "  - {resource: GPIB" << gpib / 30 << "::" << gpib % 30 + 1 << "::INSTR, type: instrument}\n";
            ++gpib;
        }
    }
    out << "  - {resource: GPIB-VXI0::72::INSTR, type: r7316, slot: 5}\n";
    out.close();
    return bool(out);
}
