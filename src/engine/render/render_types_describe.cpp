/*
 * Lists the enumerators and fields of the renderer's plain types for the describe macros; it holds
 * declarations only, no logic of its own.
 */
#include "engine/base/describe.h"
#include "engine/render/environment.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_light.h"
#include "engine/render/render_particles.h"
#include "engine/render/render_post_volume.h"

// The plain render types that components author.
DESCRIBE_ENUM(Engine::ShadowCasting, Off, On, TwoSided, ShadowsOnly);
DESCRIBE_ENUM(Engine::LightType, Directional, Point, Spot);
DESCRIBE_ENUM(Engine::LightShadows, None, Hard, Soft);
// When drawing, Skybox and SolidColor clear colour and depth, DepthOnly clears depth alone and
// Nothing neither; only the first two can go through the offscreen scene target.
DESCRIBE_ENUM(Engine::CameraClear, Skybox, SolidColor, DepthOnly, Nothing);
DESCRIBE_ENUM(Engine::FogMode, Linear, Exponential, ExponentialSquared);
DESCRIBE_ENUM(Engine::AmbientMode, Flat, Skybox);
DESCRIBE_ENUM(Engine::ParticleShape, Cone, Sphere, Box);
DESCRIBE_ENUM(Engine::ParticleSpace, Local, World);
DESCRIBE_RECORD(Engine::ViewRect, FIELDS(x, y, width, height));
DESCRIBE_RECORD(Engine::ParticleBurst, FIELDS(time, count));
DESCRIBE_RECORD(Engine::ParticleSettings,
                FIELDS(duration, looping, playOnAwake, prewarm, startDelay, startLifetime, startSpeed, startSize,
                       startRotation, startColor, endColor, endSizeFactor, gravityModifier, drag, emissionRate, bursts,
                       maxParticles, shape, shapeAngle, shapeRadius, boxSize, simulationSpace, randomSeed));
DESCRIBE_RECORD(Engine::VignetteSettings, FIELDS(intensity, smoothness, color, center));
// The renderer clamps contrast and saturation to -100..100 as it draws, and 0 in either gives a
// factor of 1.
DESCRIBE_RECORD(Engine::ColorAdjustSettings, FIELDS(postExposure, contrast, saturation, colorFilter));
