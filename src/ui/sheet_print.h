#pragma once
// Printing the sheet: the exported PDF's pages drawn on a printer, each at its own (A4) size.
#include <string>

class QPrinter;

namespace rolk {

// Prints the pages of `pdf` (those of the printer's page range, when the user chose one) on a
// printer already set up. Throws std::runtime_error with a message for the user when the file
// cannot be read or the printer cannot be used.
void print_pdf(const std::string& pdf, QPrinter& printer);

}  // namespace rolk
