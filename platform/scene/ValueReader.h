// ValueReader: checks one JSON value of a scene file against the registered type of a
// field or an operation's argument, and turns its references ("@id", "@id:Type") into
// plan indices. The first problem throws a SceneFault naming the file, object and field.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/core/TypeRegistry.h"
#include "platform/scene/SceneJson.h"
#include "platform/scene/ScenePlan.h"

namespace gw {

class ValueReader {
  public:
    ValueReader(const ScenePlan& plan, const std::unordered_map<std::string, int>& ids)
        : plan_(plan), ids_(ids) {}

    /// `value` as a value of `type`; `objectId` and `field` name the place in messages.
    PlanValue Read(const Json& value, const FieldType& type, const std::string& objectId,
                   const std::string& field) const;

  private:
    struct Where {
        const std::string& objectId;
        std::string field;  // "Type.field", then "[2]" and the like as it goes deeper
    };
    PlanValue Value(const Json& value, const FieldType& type, const Where& where) const;
    PlanValue Vector(const Json& value, const FieldType& type, int size, const Where& where) const;
    PlanValue ObjectRef(const Json& value, const FieldType& type, const Where& where) const;
    PlanValue ComponentRef(const Json& value, const FieldType& type, const Where& where) const;
    PlanValue AssetName(const Json& value, const FieldType& type, const Where& where) const;
    PlanValue List(const Json& value, const FieldType& type, const Where& where) const;
    PlanValue Bindings(const Json& value, const Where& where) const;
    PlanBinding Binding(const Json& value, const Where& where) const;

    /// "@id" or "@id:Type" split into its parts; false when the text is no reference.
    static bool SplitRef(const Json& value, std::string& id, std::string& type);
    int Object(const std::string& id, const Where& where) const;
    /// The first component on object `index` that is a `typeName`, or -1.
    int ComponentOf(int index, std::string_view typeName) const;
    [[noreturn]] void Fail(const Where& where, const std::string& what) const;
    [[noreturn]] void Expected(const Where& where, const FieldType& type, const Json& got) const;

    const ScenePlan& plan_;
    const std::unordered_map<std::string, int>& ids_;
};

}  // namespace gw
