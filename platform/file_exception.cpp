#include "platform/file_exception.h"

// The base is initialised first, so the what() text is joined before both strings are moved from.
CFileException::CFileException(std::string fileName, std::string reason)
    : std::runtime_error(fileName + ": " + reason), m_fileName(std::move(fileName)),
      m_reason(std::move(reason))
{
}
