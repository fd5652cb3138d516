#pragma once
// A 4x4 transformation matrix (column vectors: p' = M * p), over glm's column-major mat4.
#include <glm/mat4x4.hpp>

#include <iosfwd>
#include <string>

#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Math/Vector4.h"

namespace Engine {

struct Matrix4x4 {
    glm::mat4 m{1.0f};

    Matrix4x4() = default;
    explicit Matrix4x4(const glm::mat4& value) : m(value) {}
    // From four columns.
    Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3);

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Zero() { return Matrix4x4(glm::mat4(0.0f)); }
    // Translation, then rotation, then scale applied to a point (p' = T * R * S * p).
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& v);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& v);
    // A projection for a camera looking along +z: `fov` is the vertical angle in degrees.
    // Depth maps to -1 at `zNear` and 1 at `zFar`.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    // Element at (row, column), both 0..3; others throw IndexOutOfRangeException.
    float Get(int row, int column) const;
    void Set(int row, int column, float value);
    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, const Vector4& column);

    // The inverse; a singular matrix gives the zero matrix.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const { return Matrix4x4(glm::transpose(m)); }
    float Determinant() const;
    bool IsIdentity() const { return m == glm::mat4(1.0f); }

    // A point through the full matrix, with the perspective divide.
    Vector3 MultiplyPoint(const Vector3& point) const;
    // A point through the affine part only (faster, for transforms).
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // A direction: no translation.
    Vector3 MultiplyVector(const Vector3& vector) const;

    std::string ToString() const;

    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b) { return a.m == b.m; }
};

inline Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    return Matrix4x4(a.m * b.m);
}
Vector4 operator*(const Matrix4x4& a, const Vector4& v);

std::ostream& operator<<(std::ostream& os, const Matrix4x4& m);

}  // namespace Engine
