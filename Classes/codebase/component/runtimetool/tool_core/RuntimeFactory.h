#pragma once
// Creation of effect and logic objects by class name. Every class that a tool configuration
// row may name registers a creator under its own name while the program loads.

#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"

/// Makes one new, initialised, autoreleased object, or returns null when its `init` failed.
using RuntimeCreator = void* (*)();

/// The process-wide map from class name to creator. Lookups are exact and case-sensitive; the
/// first creator registered under a name stays in force.
class RuntimeFactory {
public:
    /// The registry, created on first use and never destroyed, so registration from static
    /// objects works whatever their initialisation order.
    static RuntimeFactory* getInstance();

    /// Adds `creator` under `name` unless the name is already registered.
    void registRuntime(const std::string& name, RuntimeCreator creator);
    /// A new object made by the creator registered under `name` (a new one on every call), or
    /// null for an unknown name. The caller casts it to the base it expects.
    void* getRuntimeByName(const std::string& name) const;

private:
    RuntimeFactory();

    std::unordered_map<std::string, RuntimeCreator> m_Creators;
};

/// A registration object: a registrable class declares a static member of this type named
/// after the class with "gd" appended, constructed with the class name and its
/// `createRuntime`.
class CreateDynamic {
public:
    CreateDynamic(const std::string& name, RuntimeCreator creator);
};

/// Defines the creator of a registrable class (a new `Name`, initialised and autoreleased, or
/// null when its `init` failed) and its registration object.
#define DEFINE_RUNTIME(Name)                \
    void* Name::createRuntime() {           \
        return eng::createWithInit<Name>(); \
    }                                       \
    CreateDynamic Name::Name##gd(#Name, &Name::createRuntime)
