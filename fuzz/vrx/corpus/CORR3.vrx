# room CORR3, made by vcontent from the level's sources
objectbegin CORR3 0 2 0 6.63324976
vertex -6 0 -2 uv -5 -0
vertex 6 0 -2 uv -2 -0
vertex 6 4 -2 uv -2 -1
vertex -6 4 -2 uv -5 -1
vertex -6 0 2 uv -5 -0
vertex 6 0 2 uv -2 -0
vertex 6 4 2 uv -2 -1
vertex -6 4 2 uv -5 -1
vertex -6 4 -2 uv -5 -0.5
vertex -6 4 2 uv -5 0.5
vertex 6 4 2 uv -2 0.5
vertex 6 4 -2 uv -2 -0.5
vertex -6 0 -2 uv -5 -0.5
vertex -6 0 2 uv -5 0.5
vertex 6 0 2 uv -2 0.5
vertex 6 0 -2 uv -2 -0.5
surface 0.300000012 0.699999988 0
opacity 1
texture PANEL
lightsampling FACET
triangle 1 2 3 2
triangle 1 3 4 0
triangle 5 7 6 4
triangle 5 8 7 0
surface 0.300000012 0.699999988 0
opacity 1
texture WOOD
lightsampling FACET
triangle 9 11 10 6
triangle 9 12 11 0
triangle 13 14 15 8
triangle 13 15 16 0
plane 0 0 1 -6 0 -2 2 0 0 1 root
plane 0 0 -1 -6 0 2 3 0 0 3
plane 0 -1 0 -6 4 -2 4 0 0 5
plane 0 1 0 -6 0 -2 0 0 0 7
objectend
clumpbegin
object CORR3
clumpend
modelend
