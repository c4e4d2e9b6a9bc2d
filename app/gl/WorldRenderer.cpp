/*
 * Renders one camera's view as a fixed chain of passes that share GL state: clear and sky
 * gradient, solid shapes, blended strips, then an optional full-screen multiply. Shapes fill the
 * depth buffer that the strips are tested against, and the last pass scales whatever colour is
 * already there, so the order matters. Shape meshes go to the GPU once in the constructor, while
 * strip vertices are rebuilt in world space and uploaded on each draw that has some. Passes that
 * switch off depth writes or turn on blending put them back, because the next pass and the next
 * clear depend on it.
 */
#include "app/gl/WorldRenderer.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/DebugLines.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Transform.h"

namespace Tarnvale::App {

namespace {

// The normal leaves here unnormalised, since uNormalMatrix can change its length; the fragment
// stage normalises it after interpolation.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
void main() {
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
})";

// uLightDirection is the way the light travels, hence the minus sign, and must have unit length.
// Ambient light is scaled by the normal's height: a face looking up gets 1.0 of it, a vertical one
// 0.8, one looking down 0.6.
const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    // A soft fill from the sky side keeps faces turned from the sun readable.
    float fill = 0.5 + 0.5 * n.y;
    vec3 light = uAmbient * (0.6 + 0.4 * fill) + uLightColor * diffuse;
    outColor = vec4(uColor.rgb * light + uEmission, uColor.a);
})";

// One oversized triangle covers the screen, its corners picked by gl_VertexID, so no vertex buffer
// is read. vHeight is 0 at the bottom edge and 1 at the top. Depth 0.999 lies just inside the far
// plane, so the triangle is not clipped.
const char* kSkyVertex = R"(#version 330 core
const vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
out float vHeight;
void main() {
    vec2 p = corners[gl_VertexID];
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 0.999, 1.0);
})";

// Squaring t keeps the horizon colour dominant low down: halfway up the screen only a quarter of
// the top colour is mixed in.
const char* kSkyFragment = R"(#version 330 core
in float vHeight;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 outColor;
void main() {
    float t = clamp(vHeight, 0.0, 1.0);
    outColor = vec4(mix(uHorizon, uTop, t * t), 1.0);
})";

// Strip positions are already in world space, so there is no model matrix.
const char* kStripVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
})";

const char* kStripFragment = R"(#version 330 core
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; })";

// vPosition runs from -1 to 1 across the screen, which gives the fragment stage an edge value of 0
// at the centre, 0.5 at the middle of a side and 1 at a corner. That value is squared, so a
// vignette of 1 leaves 100%, 75% and 0% of the filter colour there.
const char* kPostVertex = R"(#version 330 core
const vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
out vec2 vPosition;
void main() {
    vPosition = corners[gl_VertexID];
    gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0);
})";

// Multiplied over the picture: the colour filter, darker towards the corners.
const char* kPostFragment = R"(#version 330 core
in vec2 vPosition;
uniform vec3 uFilter;
uniform float uVignette;
out vec4 outColor;
void main() {
    float edge = clamp(dot(vPosition, vPosition) * 0.5, 0.0, 1.0);
    outColor = vec4(uFilter * (1.0 - uVignette * edge * edge), 1.0);
})";

glm::vec3 Rgb(const Engine::Color& c) { return {c.r, c.g, c.b}; }
glm::vec4 WorldRgba(const Engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

} // namespace

WorldRenderer::WorldRenderer()
    : _lit(kLitVertex, kLitFragment), _sky(kSkyVertex, kSkyFragment), _strip(kStripVertex, kStripFragment),
      _post(kPostVertex, kPostFragment) {
    // The index is both the PrimitiveType value and the slot in _shapes; DrawShapes looks meshes
    // up by the same number, so the two must stay in step.
    for (int i = 0; i < 6; ++i) {
        const Engine::PrimitiveMesh mesh = Engine::PrimitiveMesh::Build(static_cast<Engine::PrimitiveType>(i));
        std::vector<float> interleaved;
        interleaved.reserve(mesh.positions.size() * 6);
        // Position and normal alternate, six floats per vertex. The mesh must supply a normal for
        // every position, and its vertices are plain triangle lists because they are drawn without
        // an index buffer.
        for (size_t v = 0; v < mesh.positions.size(); ++v) {
            interleaved.insert(interleaved.end(), {mesh.positions[v].x, mesh.positions[v].y, mesh.positions[v].z});
            interleaved.insert(interleaved.end(), {mesh.normals[v].x, mesh.normals[v].y, mesh.normals[v].z});
        }
        ShapeBuffers& shape = _shapes[size_t(i)];
        glGenVertexArrays(1, &shape.vao);
        glGenBuffers(1, &shape.vbo);
        glBindVertexArray(shape.vao);
        glBindBuffer(GL_ARRAY_BUFFER, shape.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // The attribute pointer captures the buffer bound at this moment into the vertex array, so
        // the buffer has to be bound first; drawing later needs only the vertex array.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        shape.count = GLsizei(mesh.positions.size());
    }
    // This vertex array stays empty: the core profile requires one to be bound for any draw, even
    // when the shader makes its own vertices. The post-process pass borrows it too.
    glGenVertexArrays(1, &_skyVao);
    glGenVertexArrays(1, &_stripVao);
    glGenBuffers(1, &_stripVbo);
    glBindVertexArray(_stripVao);
    glBindBuffer(GL_ARRAY_BUFFER, _stripVbo);
    glEnableVertexAttribArray(0);
    // The strip buffer has no storage yet. DrawStrips allocates it under the same buffer name, so
    // these pointers stay valid when it grows.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(StripVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(StripVertex), reinterpret_cast<void*>(offsetof(StripVertex, color)));
    glBindVertexArray(0);
}

// Deleting GL objects needs the context that made them to be current still.
WorldRenderer::~WorldRenderer() {
    for (ShapeBuffers& shape : _shapes) {
        glDeleteBuffers(1, &shape.vbo);
        glDeleteVertexArrays(1, &shape.vao);
    }
    glDeleteVertexArrays(1, &_skyVao);
    glDeleteBuffers(1, &_stripVbo);
    glDeleteVertexArrays(1, &_stripVao);
}

void WorldRenderer::Draw(const Engine::Camera& camera, int width, int height, bool postProcess) {
    const Engine::Rect rect = camera.PixelRect();
    glViewport(GLint(rect.x), GLint(rect.y), GLsizei(rect.width), GLsizei(rect.height));
    (void)width;
    (void)height;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Shapes and strips are visible from both sides, so no pass depends on triangle winding.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    DrawSky(camera);
    const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    DrawShapes(viewProjection);
    DrawStrips(camera, viewProjection);
    if (postProcess)
        DrawPostProcess();
}

// Only one volume takes effect; volumes are not blended with each other. With none eligible the
// picture is left untouched.
void WorldRenderer::DrawPostProcess() {
    // The global volume of highest priority, weighted.
    const Engine::PostProcessVolume* volume = nullptr;
    // The strict comparison means that among equal priorities the first in the list wins.
    for (const Engine::PostProcessVolume* v : Engine::PostProcessVolume::ActiveVolumes())
        if (v->IsGlobal() && v->Weight() > 0.0f && (!volume || v->Priority() > volume->Priority()))
            volume = v;
    if (!volume)
        return;
    const float weight = volume->Weight();
    // Weight fades the filter in from white, which changes nothing when multiplied: a filter
    // channel of 0.6 at weight 0.25 becomes 0.9.
    const glm::vec3 filter = glm::mix(glm::vec3(1.0f), Rgb(volume->ColorFilter()), weight);
    // The triangle sits at middle depth, so with the test on, nearer geometry would keep its
    // pixels unfiltered.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // The result is shader output times existing colour, with nothing added, so the shader returns
    // a factor and not a colour.
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    _post.Use();
    glUniform3fv(_post.Uniform("uFilter"), 1, glm::value_ptr(filter));
    glUniform1f(_post.Uniform("uVignette"), volume->Vignette() * weight);
    glBindVertexArray(_skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// Nothing keeps both colour and depth, Depth keeps the colour so this camera draws over the
// earlier picture, and the other modes clear both.
void WorldRenderer::DrawSky(const Engine::Camera& camera) {
    const auto flags = camera.ClearFlags();
    if (flags == Engine::CameraClearFlags::Nothing)
        return;
    if (flags == Engine::CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
        return;
    }
    const Engine::Color& background = camera.BackgroundColor();
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const auto& skybox = Engine::RenderSettings::Skybox();
    // Without a skybox the cleared background colour is the sky.
    if (flags != Engine::CameraClearFlags::Skybox || !skybox)
        return;
    _sky.Use();
    glUniform3fv(_sky.Uniform("uTop"), 1, glm::value_ptr(Rgb(skybox->SkyTopColor())));
    glUniform3fv(_sky.Uniform("uHorizon"), 1, glm::value_ptr(Rgb(skybox->SkyHorizonColor())));
    // The sky must leave the depth buffer at its cleared value, or shapes lying beyond its 0.999
    // depth would be rejected.
    glDepthMask(GL_FALSE);
    glBindVertexArray(_skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Shapes need depth writes again, and a depth clear also obeys this mask.
    glDepthMask(GL_TRUE);
}

void WorldRenderer::DrawShapes(const glm::mat4& viewProjection) {
    _lit.Use();
    glUniformMatrix4fv(_lit.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    // Without a sun the light colour stays black and only ambient and emission remain; the default
    // direction then merely has to be non-zero so that it can be normalised.
    glm::vec3 lightDirection{0.3f, -1.0f, 0.4f};
    glm::vec3 lightColor{0.0f};
    if (const Engine::Light* sun = Engine::Light::Sun()) {
        lightDirection = sun->Direction();
        lightColor = Rgb(sun->GetColor()) * sun->Intensity();
    }
    glUniform3fv(_lit.Uniform("uLightDirection"), 1, glm::value_ptr(glm::normalize(lightDirection)));
    glUniform3fv(_lit.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(_lit.Uniform("uAmbient"), 1, glm::value_ptr(Rgb(Engine::RenderSettings::AmbientLight())));
    const GLint model = _lit.Uniform("uModel");
    const GLint normalMatrix = _lit.Uniform("uNormalMatrix");
    const GLint color = _lit.Uniform("uColor");
    const GLint emission = _lit.Uniform("uEmission");
    for (const Engine::MeshRenderer* renderer : Engine::MeshRenderer::ActiveRenderers()) {
        // The blend-shape matrix acts first, in the shape's local space, and the transform then
        // places the result in the world.
        glm::mat4 toWorld = renderer->GetTransform()->LocalToWorldMatrix() * renderer->BlendShapeMatrix();
        if (const Engine::Material* material = renderer->DrawnMaterial(); material && material->HasFloat(Engine::Material::SizeId)) {
            const float size = material->GetFloat(Engine::Material::SizeId);
            // Written this way the test also rejects NaN. Skipping here drops the accent bands as
            // well, and avoids inverting a flattened matrix below.
            if (!(size > 0))
                continue;
            // Only local x and z are scaled; the height along y is kept.
            toWorld = toWorld * glm::scale(glm::mat4(1.0f), glm::vec3(size, 1.0f, size));
        }
        // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
        // turns the direction (1, 1, 0) into (0.5, 1, 0).
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(toWorld)));
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(toWorld));
        glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, glm::value_ptr(normals));
        glUniform4fv(color, 1, glm::value_ptr(WorldRgba(renderer->DrawColor())));
        glUniform3fv(emission, 1, glm::value_ptr(Rgb(renderer->DrawEmission())));
        const ShapeBuffers& shape = _shapes[size_t(renderer->Shape())];
        glBindVertexArray(shape.vao);
        glDrawArrays(GL_TRIANGLES, 0, shape.count);
        // The bands reuse the program and vertex array bound for this shape, so the call has to
        // come before either changes.
        DrawAccentBands(*renderer, toWorld, model, normalMatrix, color, emission, shape);
    }
}

void WorldRenderer::DrawAccentBands(const Engine::MeshRenderer& renderer, const glm::mat4& toWorld, GLint model,
                                    GLint normalMatrix, GLint color, GLint emission, const ShapeBuffers& shape) {
    const auto& slots = renderer.AdditionalMaterials();
    if (slots.empty())
        return;
    // Each further slot is a ring around the shape's longest side (a lever's handle, a cable, a
    // door leaf), spread evenly along it and a little proud of the surface so it never fights the
    // base for depth.
    glm::vec3 localMin, localMax;
    Engine::PrimitiveMesh::LocalBounds(renderer.Shape(), localMin, localMax);
    const glm::vec3 size = localMax - localMin;
    const glm::vec3 centre = (localMin + localMax) * 0.5f;
    int axis = 0;
    float longest = -1.0f;
    // A matrix column's length is the world scale of that local axis. A unit cube scaled by (0.2,
    // 3, 0.2) picks y; on a tie the lower axis wins, so an even cube picks x.
    for (int i = 0; i < 3; ++i) {
        const float worldLength = glm::length(glm::vec3(toWorld[i])) * size[i];
        if (worldLength > longest) {
            longest = worldLength;
            axis = i;
        }
    }
    const float along = std::max(size[axis], 1e-4f);
    for (size_t i = 0; i < slots.size(); ++i) {
        const Engine::Material* slot = slots[i].get();
        if (!slot)
            continue;
        glm::vec3 offset = centre;
        // Two slots on an axis from -0.5 to 0.5 land at about -0.17 and 0.17. An empty slot draws
        // nothing but still takes up its place in the spacing.
        offset[axis] = localMin[axis] + along * float(i + 1) / float(slots.size() + 1);
        // A band is the whole shape again, 8% wider across and squeezed to 22% of its length.
        glm::vec3 scale(1.08f);
        scale[axis] = 0.22f;
        // Applied to a vertex from last to first: move the shape's centre to the origin, scale,
        // then move to the band's place. Without the first move, a shape not centred on its origin
        // would be shifted by the scaling.
        glm::mat4 band = glm::translate(glm::mat4(1.0f), offset);
        band = glm::scale(band, scale);
        band = glm::translate(band, -centre);
        const glm::mat4 bandToWorld = toWorld * band;
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(bandToWorld)));
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(bandToWorld));
        glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, glm::value_ptr(normals));
        glUniform4fv(color, 1, glm::value_ptr(WorldRgba(slot->GetColor() * renderer.GetColor())));
        glUniform3fv(emission, 1, glm::value_ptr(Rgb(slot->EmissionColor())));
        glDrawArrays(GL_TRIANGLES, 0, shape.count);
    }
}

// Appends a flat quad from a to b, turned about its length to face the eye. For a = (0, 0, 0), b =
// (1, 0, 0), an eye at (0.5, 0, 5) and widths of 0.2, the edges run at y = -0.1 and y = 0.1.
void WorldRenderer::AddSegment(const glm::vec3& a, const glm::vec3& b, float widthA, float widthB,
                               const glm::vec4& colorA, const glm::vec4& colorB, const glm::vec3& eye) {
    const glm::vec3 along = b - a;
    glm::vec3 side = glm::cross(along, eye - (a + b) * 0.5f);
    // A segment of no length, or one pointing straight at the eye, has no usable sideways
    // direction, and normalising would divide by nearly zero.
    if (glm::dot(side, side) < 1e-12f)
        return;
    side = glm::normalize(side) * 0.5f;
    const StripVertex quad[6] = {{a - side * widthA, colorA}, {a + side * widthA, colorA}, {b + side * widthB, colorB},
                                 {a - side * widthA, colorA}, {b + side * widthB, colorB}, {b - side * widthB, colorB}};
    _stripVertices.insert(_stripVertices.end(), std::begin(quad), std::end(quad));
}

// The right and up vectors are the camera's unit axes, so the square lies parallel to the view
// plane; size is its full edge length.
void WorldRenderer::AddBillboard(const glm::vec3& center, float size, const glm::vec4& color, const glm::vec3& right,
                                 const glm::vec3& up) {
    const glm::vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
    const StripVertex quad[6] = {{center - r - u, color}, {center + r - u, color}, {center + r + u, color},
                                 {center - r - u, color}, {center + r + u, color}, {center - r + u, color}};
    _stripVertices.insert(_stripVertices.end(), std::begin(quad), std::end(quad));
}

// Everything is gathered into one vertex list and drawn in one call, so the order of appending is
// the order of blending: lines, debug lines, trails, particles.
void WorldRenderer::DrawStrips(const Engine::Camera& camera, const glm::mat4& viewProjection) {
    _stripVertices.clear();
    const glm::vec3 eye = camera.GetTransform()->Position();
    for (const Engine::LineRenderer* line : Engine::LineRenderer::ActiveLines()) {
        const int count = line->PositionCount();
        // A loop of four points has four segments, the last going from point 3 back to 0 through
        // the modulo below. Two points are treated as open, since closing them would retrace the
        // same segment. With no points or one, the loop body does not run.
        const int segments = line->Loop() && count > 2 ? count : count - 1;
        for (int i = 0; i < segments; ++i) {
            const int j = (i + 1) % count;
            // The end value of one segment equals the start value of the next, so width and colour
            // run on without a step. Progress counts points, not distance.
            const float ta = float(i) / float(std::max(1, segments)), tb = float(i + 1) / float(std::max(1, segments));
            AddSegment(line->WorldPosition(i), line->WorldPosition(j), line->WidthAt(ta), line->WidthAt(tb),
                       WorldRgba(line->ColorAt(ta)), WorldRgba(line->ColorAt(tb)), eye);
        }
    }
    if (_debugLines)
        for (const Engine::DebugLine& line : Engine::DebugLines::Lines()) {
            const glm::vec4 colour = WorldRgba(line.colour);
            AddSegment(line.a, line.b, 0.05f, 0.05f, colour, colour, eye);
        }
    for (const Engine::TrailRenderer* trail : Engine::TrailRenderer::ActiveTrails()) {
        const int count = trail->PositionCount();
        // The body needs at least two points, so count - 1 is never zero in the divisions. With
        // three points t goes from 1 to 0.5, then from 0.5 to 0.
        for (int i = 0; i + 1 < count; ++i) {
            // The newest point (last) gets the start values.
            const float ta = 1.0f - float(i) / float(count - 1), tb = 1.0f - float(i + 1) / float(count - 1);
            auto mix = [&](float t, float a, float b) { return a + (b - a) * t; };
            auto mixColor = [&](float t) {
                return glm::mix(WorldRgba(trail->StartColor()), WorldRgba(trail->EndColor()), t);
            };
            AddSegment(trail->GetPosition(i), trail->GetPosition(i + 1), mix(ta, trail->StartWidth(), trail->EndWidth()),
                       mix(tb, trail->StartWidth(), trail->EndWidth()), mixColor(ta), mixColor(tb), eye);
        }
    }
    const glm::quat rotation = camera.GetTransform()->Rotation();
    const glm::vec3 right = rotation * glm::vec3(1, 0, 0), up = rotation * glm::vec3(0, 1, 0);
    for (const Engine::ParticleSystem* system : Engine::ParticleSystem::ActiveSystems())
        for (int i = 0; i < system->ParticleCount(); ++i) {
            const Engine::Particle& p = system->GetParticle(i);
            glm::vec4 color = WorldRgba(p.color);
            // Particles fade linearly with age: alpha 0.8 at age 1.5 of a lifetime of 2 becomes
            // 0.2. The floor prevents division by a zero lifetime.
            color.a *= 1.0f - p.age / std::max(p.lifetime, 1e-4f);
            AddBillboard(p.position, p.size, color, right, up);
        }
    if (_stripVertices.empty())
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Strips are still hidden by nearer shapes, but write no depth, so a translucent one cannot
    // block another drawn after it.
    glDepthMask(GL_FALSE);
    _strip.Use();
    glUniformMatrix4fv(_strip.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(_stripVao);
    // The vertex array does not hold the GL_ARRAY_BUFFER binding, so the upload below needs it set
    // here.
    glBindBuffer(GL_ARRAY_BUFFER, _stripVbo);
    const size_t bytes = _stripVertices.size() * sizeof(StripVertex);
    // Capacity is in bytes and doubles the need: a frame of 1000 bytes reserves 2000, and later
    // frames up to that size reuse the storage.
    if (bytes > _stripCapacity) {
        _stripCapacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_stripCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), _stripVertices.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(_stripVertices.size()));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace Tarnvale::App
