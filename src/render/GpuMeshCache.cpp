/*
 * Keeps GPU copies of meshes, keyed by address, and hands out pointers to them. Both Get overloads
 * first check that an entry still belongs to the object now at that address, then reuse it or
 * build it through Upload, which lays out the buffers and calls WritePositions for the part that
 * skins rewrite. Sweep sets the frame number that Get stamps on skins, so it has to run regularly
 * for unused skins to age. A returned pointer holds until its entry is erased by Sweep, Clear or a
 * later Get that replaces it.
 */
#include "render/GpuMeshCache.h"

#include "platform/graphics/SkinnedMeshRenderer.h"
#include "render/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace arena {

namespace {

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Area-weighted normals for meshes made without them.
void ComputeNormals(const Mesh &mesh, const std::vector<Vector3> &positions, std::vector<Vector3> &out) {
    // Starts from zero because each triangle adds its share to its three corners.
    out.assign(positions.size(), Vector3::zero);
    const auto &t = mesh.triangles;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        // Indices are checked before any position is read; a triangle with a bad one gives nothing
        // to its other corners either.
        if (t[i] >= positions.size() || t[i + 1] >= positions.size() || t[i + 2] >= positions.size()) continue;
        // The cross product is left unnormalised on purpose: its length is twice the triangle's
        // area, which is what weights the sum.
        const Vector3 n = Vector3::Cross(positions[t[i + 1]] - positions[t[i]], positions[t[i + 2]] - positions[t[i]]);
        out[t[i]] += n;
        out[t[i + 1]] += n;
        out[t[i + 2]] += n;
    }
    // A vertex in no valid triangle, or whose normals cancel out, has no direction to normalise
    // and gets the up vector.
    for (Vector3 &n : out) n = n.sqrMagnitude() > 0.0f ? n.normalized() : Vector3::up;
}

}  // namespace

GpuMeshCache::~GpuMeshCache() { Clear(); }

void GpuMeshCache::Free(GpuMesh &gpu) {
    if (!gl::DeleteBuffers) return;
    const GLuint buffers[3] = {gpu.positions, gpu.extras, gpu.indices};
    gl::DeleteBuffers(3, buffers);
    gl::DeleteVertexArrays(1, &gpu.vao);
    // Zeroes the names, so freeing the same GpuMesh again deletes nothing: GL ignores the name 0.
    gpu = GpuMesh{};
}

void GpuMeshCache::Clear() {
    for (auto &[key, e] : m_meshes) Free(e.gpu);
    for (auto &[key, e] : m_skins) Free(e.gpu);
    m_meshes.clear();
    m_skins.clear();
}

void GpuMeshCache::WritePositions(const Mesh &mesh, const std::vector<Vector3> &positions,
                                  const std::vector<Vector3> *normals, GpuMesh &gpu) {
    const size_t n = positions.size();
    // Normals of the wrong count cannot be paired with the positions, so they are treated as
    // missing and computed into the shared m_normals.
    if (!normals || normals->size() != n) {
        ComputeNormals(mesh, positions, m_normals);
        normals = &m_normals;
    }
    // Six floats a vertex, position then normal: vertex 2 starts at float 12. The GPU buffer must
    // already have room for all of them, since the write below does not resize it.
    m_floats.resize(n * 6);
    for (size_t i = 0; i < n; ++i) {
        float *f = &m_floats[i * 6];
        f[0] = positions[i].x, f[1] = positions[i].y, f[2] = positions[i].z;
        f[3] = (*normals)[i].x, f[4] = (*normals)[i].y, f[5] = (*normals)[i].z;
    }
    gl::BindBuffer(GL_ARRAY_BUFFER, gpu.positions);
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m_floats.size() * sizeof(float)), m_floats.data());
}

void GpuMeshCache::Upload(const Mesh &mesh, const std::vector<Vector3> *positions, const std::vector<Vector3> *normals,
                          GpuMesh &gpu, bool dynamic) {
    // Skins pass their own positions; for plain meshes the pointer is null and the mesh's vertices
    // are used. Uv, colours and triangles come from the mesh in both cases.
    const std::vector<Vector3> &pos = positions ? *positions : mesh.vertices;
    const size_t n = pos.size();
    gl::GenVertexArrays(1, &gpu.vao);
    GLuint buffers[3];
    gl::GenBuffers(3, buffers);
    gpu.positions = buffers[0];
    gpu.extras = buffers[1];
    gpu.indices = buffers[2];
    gpu.vertexCount = static_cast<int>(n);
    gl::BindVertexArray(gpu.vao);

    gl::BindBuffer(GL_ARRAY_BUFFER, gpu.positions);
    // Only reserves the space; WritePositions fills it, now and on later skin updates.
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * 6 * sizeof(float)), nullptr,
                   dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    WritePositions(mesh, pos, normals, gpu);
    // An attribute pointer remembers the buffer bound when it is set, so the position buffer has
    // to be the bound one here.
    gl::BindBuffer(GL_ARRAY_BUFFER, gpu.positions);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void *>(3 * sizeof(float)));

    // uv as two floats, then the colour as four bytes: 12 bytes a vertex.
    m_bytes.assign(n * 12, 0);
    for (size_t i = 0; i < n; ++i) {
        std::uint8_t *b = &m_bytes[i * 12];
        // Uv and colour lists may be shorter than the vertices: the rest get a default uv and
        // white.
        const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2();
        std::memcpy(b, &uv.x, sizeof(float));
        std::memcpy(b + 4, &uv.y, sizeof(float));
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white;
        b[8] = ToByte(c.r), b[9] = ToByte(c.g), b[10] = ToByte(c.b), b[11] = ToByte(c.a);
    }
    gl::BindBuffer(GL_ARRAY_BUFFER, gpu.extras);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_bytes.size()), m_bytes.data(), GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 12, nullptr);
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, 12, reinterpret_cast<void *>(8));

    // Indices that point past the vertices would read outside the buffer: such triangles are left out.
    std::vector<std::uint32_t> valid;
    // The mesh's own list is used unless it needs filtering. With 4 vertices, the indices 0, 1, 2,
    // 2, 3, 9 keep only the first triangle, and indexCount becomes 3. One or two indices left over
    // at the end are dropped as well.
    const std::vector<std::uint32_t> *indices = &mesh.triangles;
    if (std::any_of(mesh.triangles.begin(), mesh.triangles.end(), [n](std::uint32_t i) { return i >= n; }) ||
        mesh.triangles.size() % 3 != 0) {
        for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)
            if (mesh.triangles[t] < n && mesh.triangles[t + 1] < n && mesh.triangles[t + 2] < n)
                valid.insert(valid.end(), mesh.triangles.begin() + static_cast<long>(t),
                             mesh.triangles.begin() + static_cast<long>(t) + 3);
        indices = &valid;
    }
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices->size() * sizeof(std::uint32_t)),
                   indices->data(), GL_STATIC_DRAW);
    gpu.indexCount = static_cast<int>(indices->size());
    // Unbound so that a later index buffer binding does not change this mesh's vertex array.
    gl::BindVertexArray(0);
}

const GpuMesh *GpuMeshCache::Get(const MeshHandle &mesh) {
    if (!mesh || mesh->vertices.empty() || mesh->triangles.empty()) return nullptr;
    auto it = m_meshes.find(mesh.get());
    if (it != m_meshes.end()) {
        // Same address, but the mesh uploaded there is gone: this is a new mesh.
        if (it->second.mesh.lock() == mesh) return &it->second.gpu;
        Free(it->second.gpu);
        m_meshes.erase(it);
    }
    MeshEntry &e = m_meshes[mesh.get()];
    // Held weakly, so the cache does not keep a mesh alive and Sweep can see when it is gone.
    e.mesh = mesh;
    Upload(*mesh, nullptr, mesh->normals.empty() ? nullptr : &mesh->normals, e.gpu, false);
    return &e.gpu;
}

const GpuMesh *GpuMeshCache::Get(const SkinnedMeshRenderer &skin) {
    const MeshHandle &handle = skin.mesh;
    const Mesh *mesh = handle.get();
    // Positions come from the skin but indices and uv from the mesh, so the counts must match;
    // otherwise there is nothing to draw.
    if (!mesh || skin.WorldVertices().size() != mesh->vertices.size() || mesh->triangles.empty()) return nullptr;
    auto it = m_skins.find(&skin);
    // The vertex count is compared too, because the position buffer was sized for the old count
    // and WritePositions would not fit a larger one.
    if (it != m_skins.end() && (it->second.owner.Get() != &skin || it->second.mesh.lock() != handle ||
                                it->second.gpu.vertexCount != static_cast<int>(mesh->vertices.size()))) {
        Free(it->second.gpu);
        m_skins.erase(it);
        it = m_skins.end();
    }
    if (it == m_skins.end()) {
        SkinEntry &e = m_skins[&skin];
        e.owner = Ref<SkinnedMeshRenderer>(const_cast<SkinnedMeshRenderer &>(skin));
        e.mesh = handle;
        e.version = skin.skinVersion();
        e.lastFrame = m_frame;
        Upload(*mesh, &skin.WorldVertices(), &skin.worldNormals(), e.gpu, true);
        return &e.gpu;
    }
    SkinEntry &e = it->second;
    e.lastFrame = m_frame;
    // Drawing the same skin several times between two skinning updates rewrites its buffer at most
    // once.
    if (e.version != skin.skinVersion()) {
        WritePositions(*mesh, skin.WorldVertices(), &skin.worldNormals(), e.gpu);
        e.version = skin.skinVersion();
    }
    return &e.gpu;
}

void GpuMeshCache::Sweep(long long frame) {
    m_frame = frame;
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second.gpu);
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_skins.begin(); it != m_skins.end();) {
        // A skin last fetched at frame 380 is still kept at frame 500 and freed at 501. If it is
        // drawn again later, Get uploads it anew.
        if (!it->second.owner.Get() || frame - it->second.lastFrame > 120) {
            Free(it->second.gpu);
            it = m_skins.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace arena
