#pragma once

// Register<T>: include this only in registration .cpp files (it brings in the JSON library).
#include <type_traits>
#include <vector>

#include "engine/reflect/FieldList.h"
#include "game/persistence/IShouldSerialize.h"
#include "game/persistence/OptionalFieldCodec.h"
#include "game/persistence/PersistentComponentRegistry.h"
#include "game/persistence/ReactiveValuePersistentComponent.h"
#include "game/persistence/SaveSnapshot.h"

namespace Tarnvale::Persistence {

namespace Detail {

// The saved fields of a list, worked out once per class: a capture visits only these.
template <typename Owner>
const std::vector<const typename Engine::FieldList<Owner>::Entry*>& SavedFields(const Engine::FieldList<Owner>& fields) {
    static const std::vector<const typename Engine::FieldList<Owner>::Entry*> saved = [&fields] {
        std::vector<const typename Engine::FieldList<Owner>::Entry*> out;
        for (const auto& field : fields.Entries())
            if (field.IsSaved())
                out.push_back(&field);
        return out;
    }();
    return saved;
}

// Finds where the typed visitor's value lives: the scalar kinds of a field list and the plain
// lists of them reach it with the member itself.
class StepRecorder final : public Engine::IFieldVisitor {
public:
    CaptureStep::Op op = CaptureStep::Op::Emit;
    const void* address = nullptr;

    void Visit(const Engine::FieldInfo&, bool& value) override { Record(CaptureStep::Op::Bool, &value); }
    void Visit(const Engine::FieldInfo&, int& value) override { Record(CaptureStep::Op::Int, &value); }
    void Visit(const Engine::FieldInfo&, int64_t& value) override { Record(CaptureStep::Op::Int64, &value); }
    void Visit(const Engine::FieldInfo&, float& value) override { Record(CaptureStep::Op::Float, &value); }
    void Visit(const Engine::FieldInfo&, double& value) override { Record(CaptureStep::Op::Double, &value); }
    void Visit(const Engine::FieldInfo&, std::string& value) override { Record(CaptureStep::Op::String, &value); }
    void VisitOther(const Engine::FieldInfo&) override {}
    void VisitList(const Engine::FieldInfo&, std::vector<int>& value) override { Record(CaptureStep::Op::IntList, &value); }
    void VisitList(const Engine::FieldInfo&, std::vector<int64_t>& value) override {
        Record(CaptureStep::Op::Int64List, &value);
    }
    void VisitList(const Engine::FieldInfo&, std::vector<float>& value) override {
        Record(CaptureStep::Op::FloatList, &value);
    }
    void VisitList(const Engine::FieldInfo&, std::vector<double>& value) override {
        Record(CaptureStep::Op::DoubleList, &value);
    }
    void VisitList(const Engine::FieldInfo&, std::vector<std::string>& value) override {
        Record(CaptureStep::Op::StringList, &value);
    }

private:
    void Record(CaptureStep::Op kind, const void* at) {
        op = kind;
        address = at;
    }
};

// Other values are streamed as tokens, without building their JSON.
template <typename T, typename Owner>
void EmitStep(const void* field, PersistentComponent& component, SaveSnapshotBuilder& builder) {
    static_cast<const typename Engine::FieldList<Owner>::Entry*>(field)->Emit(
        static_cast<Owner&>(static_cast<T&>(component)), builder);
}

// The steps of T's saved members, worked out on its first capture from that component (the
// offsets of a class's members are the same in all its objects). Scalars and the plain lists of
// them go by offset (floats keep their own shortest text when written).
template <typename T, typename Owner>
const std::vector<CaptureStep>& CaptureSteps(T& sample) {
    static const std::vector<CaptureStep> steps = [&sample] {
        const char* base = reinterpret_cast<const char*>(static_cast<PersistentComponent*>(&sample));
        std::vector<CaptureStep> out;
        for (const auto* field : SavedFields(T::Fields())) {
            CaptureStep step;
            step.key = &field->SaveKey();
            StepRecorder recorder;
            field->Visit(static_cast<Owner&>(sample), recorder);
            if (recorder.address) {
                step.op = recorder.op;
                step.offset = static_cast<const char*>(recorder.address) - base;
            } else {
                step.field = field;
                step.emit = &EmitStep<T, Owner>;
            }
            out.push_back(step);
        }
        return out;
    }();
    return steps;
}

// A class whose answer is always yes: a reactive value that is never null, ShouldSerialize as the
// value component has it. The capture then asks nothing of its components.
template <typename T>
constexpr bool AlwaysSerialized() {
    if constexpr (requires { typename T::ValueType; }) {
        using Value = ReactiveValuePersistentComponent<typename T::ValueType>;
        if constexpr (std::is_base_of_v<Value, T>)
            return !IsOptional<typename T::ValueType>::value &&
                   std::is_same_v<decltype(&T::ShouldSerialize), decltype(&Value::ShouldSerialize)>;
    }
    return false;
}

/// The class whose field list a component uses (itself, or the base that declares Fields()).
template <typename List>
struct ListOwner;
template <typename O>
struct ListOwner<Engine::FieldList<O>> {
    using Type = O;
};

} // namespace Detail

template <typename T>
void PersistentComponentRegistry::Register(const std::string& className) {
    static_assert(std::is_base_of_v<PersistentComponent, T>, "a saved component derives from PersistentComponent");
    static_assert(!std::is_abstract_v<T> && std::is_default_constructible_v<T>,
                  "a saved component is concrete and has a constructor without arguments");
    using Owner = typename Detail::ListOwner<std::remove_cvref_t<decltype(T::Fields())>>::Type;
    static_assert(std::is_base_of_v<Owner, T>);

    auto entry = std::make_unique<Entry>();
    entry->className = className;
    entry->fullName = _namespace + "." + className;
    entry->type = typeid(T);
    entry->typeInfo = &typeid(T);
    if constexpr (std::is_base_of_v<IShouldSerialize, T> && !Detail::AlwaysSerialized<T>())
        entry->shouldSerialize = [](const PersistentComponent& component) {
            return static_cast<const T&>(component).ShouldSerialize();
        };
    entry->create = []() -> std::shared_ptr<PersistentComponent> { return std::make_shared<T>(); };
    entry->steps = [](PersistentComponent& component) -> const std::vector<CaptureStep>& {
        return Detail::CaptureSteps<T, Owner>(static_cast<T&>(component));
    };
    entry->read = [](PersistentComponent& component, const nlohmann::ordered_json& json, Engine::ReadContext& ctx) {
        T::Fields().ReadSaved(static_cast<Owner&>(static_cast<T&>(component)), json, ctx);
    };
    Add(std::move(entry));
}

} // namespace Tarnvale::Persistence
