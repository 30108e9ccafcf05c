#pragma once
// The render area: cameras, meshes and materials, models (glTF), vehicle lamps, lights, sky and fog, particles, the UI
// drawn over the scene, quality presets, the window and the renderer service (OpenGL or
// null), screenshots.
#include "platform/render/camera.h"
#include "platform/render/font.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"
#include "platform/render/model_instance.h"
#include "platform/render/null_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/picture_stats.h"
#include "platform/render/quality_settings.h"
#include "platform/render/register_render_components.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/terrain_renderer.h"
#include "platform/render/texture.h"
#include "platform/render/texture_library.h"
#include "platform/render/vehicle_lights.h"
#include "platform/render/window.h"
