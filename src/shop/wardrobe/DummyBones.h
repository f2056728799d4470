#pragma once

#include <string_view>

namespace arena {

class Character;
class RigidBody;
class Scene;
class SkinnedMeshRenderer;
class Transform;

/// Where clothing finds the dummy: its controller, its tagged bones and bodies, and its skin. Only
/// objects inside the dummy's own hierarchy count, so a piece's own copy of the skeleton (which carries
/// the same tags until it goes) is never taken for the dummy's.
struct DummyBones {
    /// The scene's dummy controller (the one that started first), or null.
    static Character *CharacterOf(const Scene &scene);
    /// The first object tagged `tag` whose hierarchy's root carries a Character, or null.
    static Transform *Tagged(const Scene &scene, std::string_view tag);
    /// The rigid body on that object, or null.
    static RigidBody *TaggedBody(const Scene &scene, std::string_view tag);
    /// The dummy's own skin: the skinned mesh on the object tagged "DummyMesh", or null.
    static SkinnedMeshRenderer *Skin(const Scene &scene);
    /// Whether `t` sits in a hierarchy whose root carries a Character.
    static bool InDummy(const Transform &t);
};

}  // namespace arena
