/*
 * Plain 2-D and 3-D double vectors with the arithmetic the model builders use: sums, differences,
 * scaling, lengths, dot and cross products, polar points, clockwise turns and degree-to-radian
 * conversion.
 */
#pragma once

#include <cmath>

// Small vector types for building geometry; doubles while building, floats only in the file.
struct Vec2 {
    double x = 0, y = 0;
};

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double k) { return {a.x * k, a.y * k}; }
inline double length(Vec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
// The signed z of the 3-D cross product: positive when b lies counterclockwise of a.
inline double cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline Vec2 polar(double radius, double angle) { return {radius * std::cos(angle), radius * std::sin(angle)}; }
// Turns a point clockwise (as seen facing the dial) by `angle` radians.
inline Vec2 rotateClockwise(Vec2 p, double angle)
{
    double c = std::cos(angle), s = std::sin(angle);
    // Example: p = (0, 1) turned by 90 degrees gives c = 0, s = 1 and so (1, 0), moving a point at
    // 12 o'clock to 3 o'clock.
    return {p.x * c + p.y * s, -p.x * s + p.y * c};
}

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double length(Vec3 a) { return std::sqrt(dot(a, a)); }
inline Vec3 normalized(Vec3 a)
{
    double len = length(a);
    // A zero-length vector yields +z instead of dividing by zero.
    return len > 0 ? a * (1.0 / len) : Vec3{0, 0, 1};
}

constexpr double kPi = 3.14159265358979323846;
inline double degrees(double d) { return d * kPi / 180.0; }
