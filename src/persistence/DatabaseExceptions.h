#pragma once
#include <exception>
#include <stdexcept>
#include <string>

namespace ZizivodiVuruv::Database {

// Queueing on a database whose connection is closed.
class DatabaseClosedException : public std::runtime_error {
public:
    DatabaseClosedException()
        : std::runtime_error("You tried to enqueue a request while the database is closed.") {}
    explicit DatabaseClosedException(const std::string& reason) : std::runtime_error(reason) {}
};

// An error with its message and the error that caused it. Made inside a catch block, it carries
// the exception being handled as its inner error.
class AggregateException : public std::runtime_error, public std::nested_exception {
public:
    explicit AggregateException(const std::string& message) : std::runtime_error(message) {}
    std::exception_ptr InnerException() const { return nested_ptr(); }
};

}  // namespace ZizivodiVuruv::Database
