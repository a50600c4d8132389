#pragma once

// Names and limits of the project file, shared by its writer and its reader.
inline constexpr const char* OraMimeType = "image/openraster";
inline constexpr const char* PhotoEntry = "data/photo.png";
inline constexpr const char* DescriptionEntry = "carstyler/project.json";
inline constexpr const char* DescriptionFormat = "carstyler-project";
inline constexpr const char* LayerFolder = "carstyler/layers/";
inline constexpr const char* ArtFolder = "carstyler/art/";
inline constexpr int ThumbnailSide = 256;
