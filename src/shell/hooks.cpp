#include "shell/hooks.h"

#include <map>
#include <vector>

namespace velmora::shell {

namespace {
std::map<QString, std::vector<Hooks::Handler>>& table()
{
    static std::map<QString, std::vector<Hooks::Handler>> t;
    return t;
}
} // namespace

void Hooks::add(const QString& name, Handler handler)
{
    if (handler)
        table()[name].push_back(std::move(handler));
}

void Hooks::add(const QString& name, std::function<void()> handler)
{
    if (handler)
        add(name, Handler([h = std::move(handler)](const QString&) { h(); }));
}

bool Hooks::has(const QString& name)
{
    const auto it = table().find(name);
    return it != table().end() && !it->second.empty();
}

int Hooks::run(const QString& name, const QString& arg)
{
    const auto it = table().find(name);
    if (it == table().end())
        return 0;
    // A handler may add handlers; run the ones present when the call began.
    const std::vector<Handler> handlers = it->second;
    for (const Handler& h : handlers)
        h(arg);
    return int(handlers.size());
}

void Hooks::remove(const QString& name) { table().erase(name); }

QStringList Hooks::names()
{
    QStringList out;
    for (const auto& [name, handlers] : table())
        if (!handlers.empty())
            out << name;
    return out;
}

void Hooks::clear() { table().clear(); }

} // namespace velmora::shell
