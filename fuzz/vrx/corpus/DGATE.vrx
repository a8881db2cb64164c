# room DGATE, made by vcontent from the level's sources
##CAMERA 0 1.8 4 0
objectbegin DGATE 0 3 0 9
vertex -6 0 -6 uv -1.5 -0
vertex -2 0 -6 uv -0.5 -0
vertex -2 4 -6 uv -0.5 -1
vertex -2 6 -6 uv -0.5 -1.5
vertex -6 6 -6 uv -1.5 -1.5
vertex 2 0 -6 uv 0.5 -0
vertex 6 0 -6 uv 1.5 -0
vertex 6 4 -6 uv 1.5 -1
vertex 6 6 -6 uv 1.5 -1.5
vertex 2 6 -6 uv 0.5 -1.5
vertex 2 4 -6 uv 0.5 -1
vertex 4 3 -6 uv 1 -0.75
vertex -2 4 -6 uv -0.5 -1
vertex 2 4 -6 uv 0.5 -1
vertex 2 6 -6 uv 0.5 -1.5
vertex -2 6 -6 uv -0.5 -1.5
vertex -6 0 6 uv -1.5 -0
vertex -2 0 6 uv -0.5 -0
vertex -2 4 6 uv -0.5 -1
vertex -2 6 6 uv -0.5 -1.5
vertex -6 6 6 uv -1.5 -1.5
vertex 2 0 6 uv 0.5 -0
vertex 6 0 6 uv 1.5 -0
vertex 6 4 6 uv 1.5 -1
vertex 6 6 6 uv 1.5 -1.5
vertex 2 6 6 uv 0.5 -1.5
vertex 2 4 6 uv 0.5 -1
vertex 4 3 6 uv 1 -0.75
vertex -2 4 6 uv -0.5 -1
vertex 2 4 6 uv 0.5 -1
vertex 2 6 6 uv 0.5 -1.5
vertex -2 6 6 uv -0.5 -1.5
vertex 6 4 -6 uv -1.5 -1
vertex 6 6 -6 uv -1.5 -1.5
vertex 6 6 6 uv 1.5 -1.5
vertex 6 4 6 uv 1.5 -1
vertex 6 4 2 uv 0.5 -1
vertex 6 4 -2 uv -0.5 -1
vertex 6 0 -6 uv -1.5 -0
vertex 6 4 -6 uv -1.5 -1
vertex 6 4 -2 uv -0.5 -1
vertex 6 0 -2 uv -0.5 -0
vertex 6 0 2 uv 0.5 -0
vertex 6 4 2 uv 0.5 -1
vertex 6 4 6 uv 1.5 -1
vertex 6 0 6 uv 1.5 -0
vertex -6 0 -6 uv -1.5 -0
vertex -6 6 -6 uv -1.5 -1.5
vertex -6 6 6 uv 1.5 -1.5
vertex -6 0 6 uv 1.5 -0
vertex -6 6 -6 uv -1.5 -1.5
vertex -6 6 6 uv -1.5 1.5
vertex -2 6 6 uv -0.5 1.5
vertex 2 6 6 uv 0.5 1.5
vertex 6 6 6 uv 1.5 1.5
vertex 6 6 -6 uv 1.5 -1.5
vertex 2 6 -6 uv 0.5 -1.5
vertex -2 6 -6 uv -0.5 -1.5
vertex 0 6 0 uv 0 0
vertex -6 0 -6 uv -1.5 -1.5
vertex -6 0 6 uv -1.5 1.5
vertex -2 0 6 uv -0.5 1.5
vertex 2 0 6 uv 0.5 1.5
vertex 6 0 6 uv 1.5 1.5
vertex 6 0 2 uv 1.5 0.5
vertex 6 0 -2 uv 1.5 -0.5
vertex 6 0 -6 uv 1.5 -1.5
vertex 2 0 -6 uv 0.5 -1.5
vertex -2 0 -6 uv -0.5 -1.5
vertex 0 0 0 uv 0 0
surface 0.300000012 0.699999988 0
opacity 1
texture BRICK
lightsampling FACET
triangle 1 2 3 2
triangle 1 3 4 3
triangle 1 4 5 4
triangle 12 6 7 5
triangle 12 7 8 6
triangle 12 8 9 7
triangle 12 9 10 8
triangle 12 10 11 9
triangle 12 11 6 10
triangle 13 14 15 11
triangle 13 15 16 0
triangle 17 19 18 13
triangle 17 20 19 14
triangle 17 21 20 15
triangle 28 23 22 16
triangle 28 24 23 17
triangle 28 25 24 18
triangle 28 26 25 19
triangle 28 27 26 20
triangle 28 22 27 21
triangle 29 31 30 22
triangle 29 32 31 0
triangle 34 36 35 24
triangle 34 37 36 25
triangle 34 38 37 26
triangle 34 33 38 27
triangle 39 41 40 28
triangle 39 42 41 29
triangle 43 45 44 30
triangle 43 46 45 0
triangle 47 48 49 32
triangle 47 49 50 0
surface 0.300000012 0.699999988 0
opacity 1
texture STONE
lightsampling FACET
triangle 59 52 51 34
triangle 59 53 52 35
triangle 59 54 53 36
triangle 59 55 54 37
triangle 59 56 55 38
triangle 59 57 56 39
triangle 59 58 57 40
triangle 59 51 58 0
triangle 70 60 61 42
triangle 70 61 62 43
triangle 70 62 63 44
triangle 70 63 64 45
triangle 70 64 65 46
triangle 70 65 66 47
triangle 70 66 67 48
triangle 70 67 68 49
triangle 70 68 69 50
triangle 70 69 60 0
plane 0 0 1 -6 0 -6 2 0 0 1 root
plane 0 0 -1 -6 0 6 3 0 0 12
plane -1 0 0 6 6 -6 4 0 0 23
plane 1 0 0 -6 0 -6 5 0 0 31
plane -0 -1 0 0 6 0 6 0 0 33
plane 0 1 0 0 0 0 0 0 0 41
objectend
clumpbegin
object DGATE
clumpend
modelend
