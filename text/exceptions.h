// The failure types of the run-time layer: the base Exception and the conversion error.
#pragma once

#include <stdexcept>

namespace normq {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised when a text is not a number in the accepted form or lies beyond the extended range.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace normq
