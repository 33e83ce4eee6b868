#pragma once

#include <QByteArray>

#include <optional>
#include <utility>
#include <vector>

// Environment variables set or removed for one scope and put back as they were (set, empty or unset) when it
// ends, in reverse order, so that one variable changed twice comes back to its first value.
class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                qputenv(it->first.constData(), *it->second);
            else
                qunsetenv(it->first.constData());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    ScopedEnvironment& set(const char* name, const QByteArray& value)
    {
        save(name);
        qputenv(name, value);
        return *this;
    }
    ScopedEnvironment& unset(const char* name)
    {
        save(name);
        qunsetenv(name);
        return *this;
    }

private:
    void save(const char* name)
    {
        std::optional<QByteArray> old;
        if (qEnvironmentVariableIsSet(name))
            old = qgetenv(name);
        m_saved.emplace_back(QByteArray(name), std::move(old));
    }

    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};
