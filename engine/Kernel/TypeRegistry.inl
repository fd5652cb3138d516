// Template parts of the type registry; included by TypeRegistry.h.
#pragma once

#include <algorithm>
#include <typeinfo>

#include "engine/Kernel/Errors.h"

namespace Engine {
namespace detail {

template <class T>
void InitShape(TypeInfo& info, std::vector<Type> arguments) {
    SplitTypeName(TypeRegistry::Demangle(typeid(T).name()), info.fullName_, info.name_);
    info.kind_ = KindTraits<T>::kind;
    info.arguments_ = std::move(arguments);
    if constexpr (std::is_class_v<T>) {
        info.abstract_ = std::is_abstract_v<T>;
        info.polymorphic_ = std::is_polymorphic_v<T>;
    }
    if constexpr (std::is_enum_v<T>) FillEnum<T>(info, info.enumEntries_);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T> && !std::is_void_v<T>) {
        info.create_ = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    }
    if constexpr (std::is_copy_assignable_v<T> && !std::is_void_v<T>) {
        info.CopyValue = [](const void* from, void* to) {
            *static_cast<T*>(to) = *static_cast<const T*>(from);
        };
    }
    if constexpr (std::is_polymorphic_v<T>) {
        info.DynamicObject = [](void* p) -> std::pair<void*, std::type_index> {
            T* t = static_cast<T*>(p);
            return {dynamic_cast<void*>(t), std::type_index(typeid(*t))};
        };
    }
}

template <class T, class B>
void AddBase(TypeInfo& info) {
    static_assert(std::is_base_of_v<B, T>, "not a base");
    Type base = TypeOf<B>();
    for (auto& link : info.bases_)
        if (link.Base == base) return;
    FillDescribedBases<B>(const_cast<TypeInfo&>(*base));
    BaseLink link;
    link.Base = base;
    link.Upcast = [](const std::shared_ptr<void>& p) -> std::shared_ptr<void> {
        return std::static_pointer_cast<B>(std::static_pointer_cast<T>(p));
    };
    link.UpcastRaw = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
    info.bases_.push_back(std::move(link));
}

template <class T>
void FillDescribedBases(TypeInfo& info) {
    if (info.basesFilled_) return;
    info.basesFilled_ = true;
    if constexpr (boost::describe::has_describe_bases<T>::value) {
        boost::mp11::mp_for_each<boost::describe::describe_bases<T, boost::describe::mod_any_access>>(
            [&](auto D) { AddBase<T, typename decltype(D)::type>(info); });
    }
}

template <class Owner, class T>
void AddOwnMembers(std::vector<MemberInfo>& out) {
    using namespace boost::describe;
    auto add = [&](auto D, bool isPublic) {
        using M = std::remove_cvref_t<decltype(std::declval<T&>().*D.pointer)>;
        MemberInfo m;
        m.Name = D.name;
        m.MemberType = TypeOf<M>();
        m.IsPublic = isPublic;
        m.Address = [](void* object) -> void* {
            return &(static_cast<Owner*>(object)->*decltype(D)::pointer);
        };
        out.push_back(std::move(m));
    };
    boost::mp11::mp_for_each<describe_members<T, mod_public>>([&](auto D) { add(D, true); });
    boost::mp11::mp_for_each<describe_members<T, mod_protected>>([&](auto D) { add(D, false); });
    boost::mp11::mp_for_each<describe_members<T, mod_private>>([&](auto D) { add(D, false); });
}

// Members of the described bases first (depth first, in base order), then the type's own.
template <class Owner, class T>
void AddDescribedMembers(std::vector<MemberInfo>& out) {
    if constexpr (boost::describe::has_describe_bases<T>::value) {
        boost::mp11::mp_for_each<boost::describe::describe_bases<T, boost::describe::mod_any_access>>(
            [&](auto D) {
                using B = typename decltype(D)::type;
                if constexpr (boost::describe::has_describe_members<B>::value)
                    AddDescribedMembers<Owner, B>(out);
            });
    }
    AddOwnMembers<Owner, T>(out);
}

}  // namespace detail

template <class T>
TypeBuilder<T>::TypeBuilder() : info_(const_cast<TypeInfo*>(TypeOf<T>())) {
    if (info_->registered_) return;
    detail::FillDescribedBases<T>(*info_);
    if constexpr (boost::describe::has_describe_members<T>::value) {
        std::vector<MemberInfo> members;
        detail::AddDescribedMembers<T, T>(members);
        info_->members_ = std::move(members);
    }
    TypeRegistry::Instance().MarkRegistered(*info_);
}

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    detail::AddBase<T, B>(*info_);
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::Named(std::string fullName) {
    info_->fullName_ = fullName;
    auto dot = fullName.rfind('.');
    info_->name_ = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::Attr(std::shared_ptr<const Attribute> attribute) {
    info_->attributes_.push_back(std::move(attribute));
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::MemberAttr(std::string_view member,
                                           std::shared_ptr<const Attribute> attribute) {
    for (auto& m : info_->members_) {
        if (m.Name == member) {
            m.Attributes.push_back(std::move(attribute));
            return *this;
        }
    }
    throw ArgumentException("Type " + info_->fullName_ + " has no member " + std::string(member) + ".",
                            "member");
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::Properties(std::initializer_list<std::string_view> names) {
    for (auto name : names) {
        auto it = std::find_if(info_->members_.begin(), info_->members_.end(),
                               [&](const MemberInfo& m) { return m.Name == name; });
        if (it == info_->members_.end())
            throw ArgumentException("Type " + info_->fullName_ + " has no member " + std::string(name) + ".",
                                    "names");
        it->IsProperty = true;
    }
    std::stable_partition(info_->members_.begin(), info_->members_.end(),
                          [](const MemberInfo& m) { return !m.IsProperty; });
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::Factory(std::function<std::shared_ptr<T>()> make) {
    info_->create_ = [make = std::move(make)] { return std::static_pointer_cast<void>(make()); };
    return *this;
}

}  // namespace Engine
