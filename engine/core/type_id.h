#pragma once
// One id per C++ type, used to key services and to tell the asset resolver which asset class
// a field wants.

#include <typeindex>
#include <typeinfo>

namespace engine {

using TypeId = std::type_index;

template <typename T> TypeId type_id() { return TypeId(typeid(T)); }

}  // namespace engine
