#pragma once

#include <stdexcept>
#include <string>

// A read or write error of the file class: the file's name and the system's
// reason. Handlers let it escape; the dispatcher reports it.
class CFileException : public std::runtime_error
{
public:
    CFileException(std::string fileName, std::string reason);

    const std::string& FileName() const { return m_fileName; }
    const std::string& Reason() const { return m_reason; }

private:
    std::string m_fileName;
    std::string m_reason;
};
