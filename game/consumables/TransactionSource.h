#pragma once

#include <string>
#include <utility>

namespace Tarnvale::Consumables {

/// Where a change of an amount came from: a name (a TransactionName constant, or the name of the
/// scene object whose action caused it) and a type (a TransactionType constant). Set once; it
/// describes a change and steers nothing. The ledger carries it unchanged onto its change stream.
class TransactionSource {
public:
    TransactionSource(std::string name, std::string type) : _name(std::move(name)), _type(std::move(type)) {}

    const std::string& Name() const { return _name; }
    const std::string& Type() const { return _type; }

    friend bool operator==(const TransactionSource& a, const TransactionSource& b) {
        return a._name == b._name && a._type == b._type;
    }

private:
    std::string _name;
    std::string _type;
};

} // namespace Tarnvale::Consumables
