#include "render/shader_sources.h"

namespace render::shaders {

// Attribute locations 0-3 are the vertex (position, normal, colour, uv); 4-7 the
// instance's model matrix and 8 its colour, matching Mesh::bindInstances.
// Everything that is linear across a triangle is worked out per vertex: the software
// rasteriser runs every line of the fragment shader for every covered pixel (branches skip
// nothing) and interpolates every output for it, so the fragment keeps only what is not
// linear (the clamps at the edge of the light, the shadow lookup) and a few multiply-adds.
// Two builds, chosen by the `//VARIANT` line:
// - folded (the default; one-sided untextured draws, which is all of the hunting world):
//   the colour is known per vertex and only front faces are drawn, so the vertex folds the
//   colour, the sky's and the lamps' light and the fog into what the pixel shows in shadow
//   (`vBase`) and what the sun adds to it (`vAlbedo` × sun), four outputs fewer.
// - PER_PIXEL_ALBEDO (textured or two-sided draws): the texture or the facing is known only
//   per pixel, so the colour is put together there.
const char* const kLitVertex = R"(#version 330 core
//VARIANT
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uToSun;
uniform vec2 uFog;          // start (m), density (1/m)
uniform vec3 uCameraPosition;
uniform int uPointCount;
uniform vec3 uPointPosition[4];
uniform vec4 uPointColor[4];  // colour × intensity, range (m)
out vec3 vLight;            // shadow map coordinates in [0, 1]
#ifdef PER_PIXEL_ALBEDO
out vec4 vColor;
out vec2 vUv;
out vec3 vShade;            // dot(normal, sun), normal.y, fog amount
out vec3 vPoint;            // light from the lamps
#else
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform int uUnlit;
out vec3 vBase;             // the colour in shadow: sky, ground and lamps, fogged
out vec3 vAlbedo;           // the colour the sun and the shade fill light, × (1 - fog)
out float vSun;             // dot(normal, sun)
#endif
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vec3 n = normalize(mat3(aModel) * aNormal);
  // The sun's projection is orthographic: w is 1.
  vLight = (uLightViewProjection * world).xyz * 0.5 + 0.5;
  float d = max(distance(world.xyz, uCameraPosition) - uFog.x, 0.0);
  float fog = 1.0 - exp(-d * uFog.y);
  vec3 point = vec3(0.0);
  for (int i = 0; i < uPointCount; ++i) {
    vec3 toLamp = uPointPosition[i] - world.xyz;
    float reach = max(1.0 - length(toLamp) / uPointColor[i].w, 0.0);
    // Half wrap-around: the lamp also lifts faces turned a little away from it.
    float facingLamp = dot(n, normalize(toLamp)) * 0.5 + 0.5;
    point += uPointColor[i].rgb * (reach * reach * facingLamp);
  }
#ifdef PER_PIXEL_ALBEDO
  vColor = aColor * aTint;
  vUv = aUv;
  // Passed before the facing is known; a back face flips them.
  vShade = vec3(dot(n, uToSun), n.y, fog);
  vPoint = point;
#else
  vec3 albedo = (aColor * aTint).rgb;
  vSun = dot(n, uToSun);
  if (uUnlit != 0) {
    vBase = albedo;
    vAlbedo = vec3(0.0);
  } else {
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vBase = mix(albedo * (ambient + point), uFogColor, fog);
    vAlbedo = albedo * (1.0 - fog);
  }
#endif
  gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragment = R"(#version 330 core
//VARIANT
in vec3 vLight;
#ifdef PER_PIXEL_ALBEDO
in vec4 vColor;
in vec2 vUv;
in vec3 vShade;
in vec3 vPoint;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform int uUnlit;
uniform sampler2D uTexture;
#else
in vec3 vBase;
in vec3 vAlbedo;
in float vSun;
#endif
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform int uShadows;
uniform float uShadowBias;   // depth units
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
const float kShadeFill = 0.6;  // of the sky's ambient, on a face turned right away

// The sun's share on a face of sun term `ndl` (> 0 where the sun reaches it). Slope-scaled
// bias: grazing surfaces need more to avoid acne. Outside the map the border (depth 1)
// leaves the sun in; one filtered lookup blends four texels.
float sunlight(float ndl) {
  if (uShadows == 0) return ndl;
  float bias = uShadowBias * (4.0 - 3.0 * ndl);
  return ndl * texture(uShadowMap, vec3(vLight.xy, vLight.z - bias));
}

void main() {
#ifdef PER_PIXEL_ALBEDO
  vec4 albedo = vColor;
#ifdef TEXTURED
  // Only textured draws cut holes: a shader that can discard loses the early depth test,
  // and the software rasteriser then shades every hidden fragment in full.
  albedo *= texture(uTexture, vUv);
  if (albedo.a < 0.5) discard;
#endif
  if (uUnlit != 0) {
    fragColor = vec4(albedo.rgb, 1.0);
    return;
  }
  float facing = gl_FrontFacing ? 1.0 : -1.0;
  float sunTerm = vShade.x * facing;
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, vShade.y * facing * 0.5 + 0.5);
  ambient += vPoint;
  vec3 base = albedo.rgb * (1.0 - vShade.z);
  vec3 inShadow = mix(albedo.rgb * ambient, uFogColor, vShade.z);
#else
  float sunTerm = vSun;
  vec3 base = vAlbedo;
  vec3 inShadow = vBase;
#endif
  // A face turned away from the sun still sees the bright sky around it and the sunlit
  // ground below: without this fill a bird's underside overhead drew near black against
  // the sky. Lit faces (sun term > 0) are untouched, and the fill starts from 0 at the
  // edge of the light, so no seam shows.
  vec3 light = uSunColor * sunlight(max(sunTerm, 0.0)) + uSkyAmbient * (kShadeFill * max(-sunTerm, 0.0));
  fragColor = vec4(inShadow + base * light, 1.0);
}
)";

const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0); }
)";

const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// A triangle that covers the screen at the far plane; the fragment rebuilds its view ray.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vec4 near = uInverseViewProjection * vec4(p, -1.0, 1.0);
  vRay = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  // Only the height of the view direction and its angle to the sun are needed: one inverse
  // square root instead of a whole normalize, and one colour mix with the side of the
  // horizon chosen first.
  float toUnit = inversesqrt(dot(vRay, vRay));
  float up = vRay.y * toUnit;
  bool above = up >= 0.0;
  vec3 sky = mix(uHorizon, above ? uZenith : uGround, above ? pow(up, 0.6) : min(-up * 6.0, 1.0));
  // The disc (s^800) and the glow (s^12) by repeated squaring: the same values as pow(),
  // without its logarithm and exponential for every sky pixel.
  float s = max(dot(vRay, uToSun) * toUnit, 0.0);
  float s4 = s * s;
  s4 *= s4;
  float s8 = s4 * s4;
  float s32 = s8 * s8;
  s32 *= s32;
  float s256 = s32 * s32;
  s256 *= s256;
  s256 *= s256;
  float s512 = s256 * s256;
  sky += uSunColor * (s512 * s256 * s32 * 1.5 + s8 * s4 * 0.18);
  fragColor = vec4(sky, 1.0);
}
)";

const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vec3 world = aCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCenterSize.w;
  vCorner = aCorner;
  vColor = aColor;
  vWorld = world;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
  if (a <= 0.004) discard;
  float d = max(distance(vWorld, uCameraPosition) - uFog.x, 0.0);
  float fog = 1.0 - exp(-d * uFog.y);
  fragColor = vec4(mix(vColor.rgb, uFogColor, fog), a);
}
)";

// Screen-space drawing. `aShape` selects the fragment's coverage: 0 texture colour,
// 1 glyph coverage (R8 atlas), 2 radial fill (param = amount), 3 filled ellipse,
// 4 everything outside an ellipse (scope mask), 5 ellipse ring (param = thickness, in
// units of the half size).
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec3 aShape;   // shape, parameter, edge softness (local units)
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec3 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec3 vShape;
uniform sampler2D uTexture;
out vec4 fragColor;
const float kPi = 3.14159265;
void main() {
  int shape = int(vShape.x + 0.5);
  float soft = max(vShape.z, 1e-4);
  vec4 c = vColor;
  if (shape == 1) {
    c.a *= texture(uTexture, vUv).r;
  } else {
    c *= texture(uTexture, vUv);
    float r = length(vLocal);
    if (shape == 2) {
      // Clockwise from twelve o'clock; local y grows downwards on screen.
      float turn = atan(vLocal.x, -vLocal.y) / (2.0 * kPi);
      if (turn < 0.0) turn += 1.0;
      if (turn > vShape.y) discard;
    } else if (shape == 3) {
      c.a *= 1.0 - smoothstep(1.0 - soft, 1.0, r);
    } else if (shape == 4) {
      c.a *= smoothstep(1.0 - soft, 1.0, r);
    } else if (shape == 5) {
      float halfWidth = vShape.y * 0.5;
      c.a *= 1.0 - smoothstep(halfWidth - soft, halfWidth, abs(r - 1.0 + halfWidth));
    }
  }
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

}  // namespace render::shaders
