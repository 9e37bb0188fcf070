// Handles to scene objects, components, widgets and clips, and checked lists.
// A handle never dangles: using one that is empty or whose target was destroyed throws
// MissingReference, which the engine catches around every call into a script.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace gw {

/// A fault in a script's use of the scene: logged, and only that call or sequence stops.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MissingReference : public ScriptError {
public:
    using ScriptError::ScriptError;
};

class IndexOutOfRange : public ScriptError {
public:
    using ScriptError::ScriptError;
};

/// "'label' is not set" / "'label' [index] was destroyed"; index -1 for a plain field.
[[noreturn]] void ThrowMissing(const char* label, bool wasSet, int index = -1);
[[noreturn]] void ThrowIndex(const char* label, long long index, size_t size);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& target) : target_(target), set_(target != nullptr) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other)
        : target_(other.Weak()), label_(other.Label()), index_(other.Index()), set_(other.WasSet()) {}

    /// The target; throws MissingReference when empty or destroyed.
    T& Get() const {
        T* p = TryGet();
        if (!p) ThrowMissing(label_, set_, index_);
        return *p;
    }
    T* operator->() const { return &Get(); }
    T& operator*() const { return Get(); }
    /// The target, or null when empty or destroyed.
    T* TryGet() const { return target_.lock().get(); }
    /// True while the target exists.
    explicit operator bool() const { return !target_.expired(); }
    bool operator==(const Ref& other) const { return TryGet() == other.TryGet(); }
    bool operator==(std::nullptr_t) const { return TryGet() == nullptr; }

    std::shared_ptr<T> Lock() const { return target_.lock(); }
    const std::weak_ptr<T>& Weak() const { return target_; }
    /// The field name the scene set this handle through (and its place in a list field),
    /// for error messages.
    const char* Label() const { return label_; }
    int Index() const { return index_; }
    void SetLabel(const char* label, int index = -1) {
        label_ = label;
        index_ = index;
    }
    bool WasSet() const { return set_; }

private:
    std::weak_ptr<T> target_;
    const char* label_ = nullptr;
    int index_ = -1;
    bool set_ = false;
};

/// A list with checked indexing: an index outside it throws IndexOutOfRange.
template <class T>
class List {
public:
    List() = default;
    List(std::initializer_list<T> items) : items_(items) {}
    explicit List(std::vector<T> items) : items_(std::move(items)) {}

    T& operator[](long long i) {
        if (i < 0 || static_cast<size_t>(i) >= items_.size()) ThrowIndex(label_, i, items_.size());
        return items_[static_cast<size_t>(i)];
    }
    const T& operator[](long long i) const { return const_cast<List&>(*this)[i]; }
    int Length() const { return static_cast<int>(items_.size()); }
    int Count() const { return Length(); }
    bool Empty() const { return items_.empty(); }
    void Add(T item) { items_.push_back(std::move(item)); }
    void Clear() { items_.clear(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    std::vector<T>& Items() { return items_; }
    const std::vector<T>& Items() const { return items_; }
    const char* Label() const { return label_; }
    void SetLabel(const char* label) { label_ = label; }

private:
    std::vector<T> items_;
    const char* label_ = nullptr;
};

template <class T>
using RefList = List<Ref<T>>;

/// Gives the handles of a registered field its name (and each list element its index), so
/// a reference the scene file left out is named when it is used. Other fields: nothing.
template <class M>
void NameReferences(M&, const char*) {}
template <class U>
void NameReferences(Ref<U>& ref, const char* name) {
    if (!ref.Label()) ref.SetLabel(name);
}
template <class U>
void NameReferences(List<Ref<U>>& list, const char* name) {
    list.SetLabel(name);
    for (size_t i = 0; i < list.Items().size(); ++i) list.Items()[i].SetLabel(name, static_cast<int>(i));
}

}  // namespace gw
