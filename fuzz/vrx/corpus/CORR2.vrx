# room CORR2, made by vcontent from the level's sources
objectbegin CORR2 0 2 0 6.63324976
vertex 2 0 -6 uv 2 -0
vertex 2 4 -6 uv 2 -1
vertex 2 4 6 uv 5 -1
vertex 2 0 6 uv 5 -0
vertex -2 0 -6 uv 2 -0
vertex -2 4 -6 uv 2 -1
vertex -2 4 6 uv 5 -1
vertex -2 0 6 uv 5 -0
vertex -2 4 -6 uv -0.5 2
vertex -2 4 6 uv -0.5 5
vertex 2 4 6 uv 0.5 5
vertex 2 4 -6 uv 0.5 2
vertex -2 0 -6 uv -0.5 2
vertex -2 0 6 uv -0.5 5
vertex 2 0 6 uv 0.5 5
vertex 2 0 -6 uv 0.5 2
surface 0.300000012 0.699999988 0
opacity 1
texture MOSS
lightsampling FACET
triangle 1 3 2 2
triangle 1 4 3 0
triangle 5 6 7 4
triangle 5 7 8 0
surface 0.300000012 0.699999988 0
opacity 1
texture STONE
lightsampling FACET
triangle 9 11 10 6
triangle 9 12 11 0
surface 0.300000012 0.699999988 0
opacity 1
texture DIRT
lightsampling FACET
triangle 13 14 15 8
triangle 13 15 16 0
plane -1 0 0 2 0 -6 2 0 0 1 root
plane 1 0 0 -2 0 -6 3 0 0 3
plane 0 -1 0 -2 4 -6 4 0 0 5
plane 0 1 0 -2 0 -6 0 0 0 7
objectend
clumpbegin
object CORR2
clumpend
modelend
