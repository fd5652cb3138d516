/*
 * Builds transforms and projections, reads and writes their elements, and applies them to points
 * and directions. Elements are addressed by row and column outside but stored as columns, so
 * accessors swap the two indices. Translate, Rotate and Scale go through TRS with neutral values
 * for the other parts.
 */
#include "engine/Math/Matrix4x4.h"

#include <fmt/format.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include <cmath>
#include <ostream>

#include "engine/Kernel/Errors.h"
#include "engine/Math/Mathf.h"

namespace Engine {

namespace {
// Runs before glm is indexed, so a bad index throws instead of reaching past the matrix.
void CheckIndex(int index) {
    if (index < 0 || index > 3) throw IndexOutOfRangeException("Invalid matrix index!");
}
}  // namespace

Matrix4x4::Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
    : m(glm::vec4(c0), glm::vec4(c1), glm::vec4(c2), glm::vec4(c3)) {}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // Normalising first keeps the quaternion's length from adding a scale of its own.
    glm::mat4 r = glm::mat4_cast(static_cast<glm::quat>(rotation.Normalized()));
    // Scaling the columns equals R * S without a full multiply. With scale 2 and position x = 5,
    // an unrotated x = 1 lands on 7.
    r[0] *= scale.x;
    r[1] *= scale.y;
    r[2] *= scale.z;
    r[3] = glm::vec4(position.x, position.y, position.z, 1.0f);
    return Matrix4x4(r);
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    return TRS(v, Quaternion::Identity(), Vector3::One());
}
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    return TRS(Vector3::Zero(), q, Vector3::One());
}
Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
    return TRS(Vector3::Zero(), Quaternion::Identity(), v);
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    // Looking along +z: x and y divide by z.
    const float f = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    glm::mat4 r(0.0f);
    r[0][0] = f / aspect;
    r[1][1] = f;
    r[2][2] = (zFar + zNear) / (zFar - zNear);
    // Copies z into w, which MultiplyPoint then divides by.
    r[2][3] = 1.0f;
    // With near 1 and far 3, depth is (2z - 3) / z: -1 at z = 1 and 1 at z = 3.
    r[3][2] = -2.0f * zFar * zNear / (zFar - zNear);
    return Matrix4x4(r);
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // Starting from identity keeps w at 1, so no perspective divide takes effect.
    glm::mat4 r(1.0f);
    r[0][0] = 2.0f / (right - left);
    r[1][1] = 2.0f / (top - bottom);
    r[2][2] = 2.0f / (zFar - zNear);
    // Recentres the range: for 0..10 the scale is 0.2 and the offset -1, so 0 maps to -1 and 10 to
    // 1.
    r[3][0] = -(right + left) / (right - left);
    r[3][1] = -(top + bottom) / (top - bottom);
    r[3][2] = -(zFar + zNear) / (zFar - zNear);
    return Matrix4x4(r);
}

float Matrix4x4::Get(int row, int column) const {
    CheckIndex(row);
    CheckIndex(column);
    return m[column][row];
}

void Matrix4x4::Set(int row, int column, float value) {
    CheckIndex(row);
    CheckIndex(column);
    m[column][row] = value;
}

Vector4 Matrix4x4::GetColumn(int index) const {
    CheckIndex(index);
    return Vector4(m[index]);
}

Vector4 Matrix4x4::GetRow(int index) const {
    CheckIndex(index);
    return {m[0][index], m[1][index], m[2][index], m[3][index]};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
    CheckIndex(index);
    m[index] = glm::vec4(column);
}

float Matrix4x4::Determinant() const {
    return glm::determinant(m);
}

Matrix4x4 Matrix4x4::Inverse() const {
    const float det = Determinant();
    // The zero test is exact, so a nearly singular matrix is still inverted and may give huge
    // elements.
    if (det == 0.0f || !std::isfinite(det)) return Zero();
    return Matrix4x4(glm::inverse(m));
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& point) const {
    const glm::vec4 r = m * glm::vec4(point.x, point.y, point.z, 1.0f);
    // A w of 0 has no finite image; the factor 0 turns finite coordinates into zero instead of
    // dividing by it.
    const float w = r.w != 0.0f ? 1.0f / r.w : 0.0f;
    return {r.x * w, r.y * w, r.z * w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& point) const {
    const glm::vec4 r = m * glm::vec4(point.x, point.y, point.z, 1.0f);
    return {r.x, r.y, r.z};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& vector) const {
    // With w = 0 the translation column drops out, while rotation and scale still apply.
    const glm::vec4 r = m * glm::vec4(vector.x, vector.y, vector.z, 0.0f);
    return {r.x, r.y, r.z};
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return Vector4(a.m * glm::vec4(v));
}

std::string Matrix4x4::ToString() const {
    std::string s;
    // Walks rows over column storage, so the text reads as the matrix is written, with a newline
    // after the last row too.
    for (int row = 0; row < 4; ++row)
        s += fmt::format("{}\t{}\t{}\t{}\n", m[0][row], m[1][row], m[2][row], m[3][row]);
    return s;
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& mat) {
    return os << mat.ToString();
}

}  // namespace Engine
