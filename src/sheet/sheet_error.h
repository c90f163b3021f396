#pragma once
// The one error a sheet export raises. Its kind tells the export command how to title the
// message: a file or folder that is not there, or any other failure, whose text is then the
// library's or the system's own.
#include <stdexcept>
#include <string>

namespace rolk {

class SheetError : public std::runtime_error {
 public:
  enum class Kind { NotFound, Other };
  SheetError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

}  // namespace rolk
