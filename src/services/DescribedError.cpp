#include "services/DescribedError.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

QString typeName(const std::type_info& type)
{
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && demangled ? demangled.get() : type.name());
}

} // namespace

DescribedError::DescribedError(const QString& description) : m_description(description), m_utf8(description.toUtf8())
{
}

ErrorTexts describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DescribedError& described) {
        return {described.description(), typeName(typeid(described)) + QStringLiteral(": ") + described.description()};
    } catch (const std::exception& other) {
        const QString description = QString::fromUtf8(other.what());
        return {description, typeName(typeid(other)) + QStringLiteral(": ") + description};
    } catch (...) {
        const QString description = QStringLiteral("Unknown error");
        return {description, description};
    }
}
